#include "app/drive_problems_box.h"

#include "app/commands.h"
#include "platform/base/cp437.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/pm/pm.h"
#include "program_state/drive_words.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
constexpr PCSZ kCaption = "Avast!";
constexpr PCSZ kOpening = "Yer drives.conf has mistakes, so some drives are not there:";
constexpr PCSZ kQuestion = "Open Settings > Drives to mend them?";
}  // namespace

std::string DriveProblemsText(const std::vector<dos::drives::DriveProblem>& problems)
{
    std::string text = std::string(kOpening) + "\n";
    for (const dos::drives::DriveProblem& p : problems) {
        std::string line = p.line ? "line " + std::to_string(p.line) + ": " + p.what : p.what;
        text += "\n" + platform::utf8ToCp437(HomeShortened(line)).value_or(line);
    }
    return text + "\n\n" + kQuestion;
}

void OfferDriveProblems()
{
    const std::vector<dos::drives::DriveProblem> problems = dos::drives::driveProblems();
    if (problems.empty())
        return;
    const std::string text = DriveProblemsText(problems);
    if (WinMessageBox(HWND_DESKTOP, mainFrame, text.c_str(), kCaption, 0, MB_YESNO | MB_ICONEXCLAMATION) ==
        MBID_YES)
        RunCommand(IDM_DRIVES);
}
