#include "tests/catalog/catalog_environment.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "app/message_catalogue.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "platform/automation/user.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace catalog_testing {

namespace {

void LoadString(USHORT id, char* buffer, LONG size)
{
    WinLoadString(hab, NULLHANDLE, id, size, buffer);
}

bool UnansweredBoxUp()
{
    for (const pm::MessageBoxRecord& r : pm::messageBoxLog()) {
        if (!r.answered && r.box && WinIsWindowVisible(r.box)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CatalogEnvironment::CatalogEnvironment()
{
    PmBindExecutableResources(&BrinekegResources());
    hab = thread.hab();
    LoadString(STR_APPNAME, appName, kAppNameSize);
    LoadString(STR_FILEVERSION, fileVersion, kFileVersionSize);
    LoadString(STR_FILESIGNATURE, fileSignature, kFileSignatureSize);
    for (int n = 1; n <= kFileKeywordCount; ++n) {
        LoadString(STR_KEY_FIRST + n - 1, fileKeywords[n], kFileKeywordSize);
    }
    LoadMessageCatalogue(hab);
    Reset();
}

void CatalogEnvironment::Reset()
{
    std::memset(&definitionTables, 0, sizeof definitionTables);
    FillFixedDefinitionTables(hab);
    entryCount = 0;
    catalogDirty = 0;
    sortOrder = 'A';
}

std::vector<pm::MessageBoxRecord> RunAnswering(ULONG answer, const std::function<void()>& action)
{
    using namespace std::chrono_literals;
    pm::clearMessageBoxLog();
    std::atomic<bool> done{false};
    std::thread user([&] {
        automation::User u;
        while (!done) {
            if (u.waitFor([&] { return done || UnansweredBoxUp(); }, 100ms) && !done) {
                if (!u.answerMessageBox(answer)) {
                    u.answerMessageBox(MBID_OK);
                }
            }
        }
    });
    action();
    done = true;
    user.join();
    return pm::messageBoxLog();
}

std::string Fixture(const std::string& name)
{
    return std::string(BRINEKEG_TEST_DATA) + "/" + name;
}

}  // namespace catalog_testing
