/*
 * Builds and shows the message box that lists mistakes in the drive configuration.
 * OfferDriveProblems fetches the list, stops if it is empty and has DriveProblemsText make one
 * text of it; Yes goes through RunCommand, as the menu item does.
 */
#include "app/drive_problems_box.h"

#include <algorithm>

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

namespace {

using dos::drives::DriveProblem;

// "[A] left out" after the mistake that left it out says nothing new.
bool onlySaysLeftOut(const DriveProblem& p, const std::vector<DriveProblem>& all)
{
    const bool leftOut = p.letter && p.what == std::string("[") + p.letter + "] left out";
    // Entries are told apart by address, so p must be an element of all, not a copy. A lone "[C]
    // left out" is kept, as no other entry has its letter.
    return leftOut && std::any_of(all.begin(), all.end(), [&](const DriveProblem& other) {
               return &other != &p && other.letter == p.letter;
           });
}

}  // namespace

std::string DriveProblemsText(const std::vector<DriveProblem>& problems)
{
    std::string text = std::string(kOpening) + "\n";
    for (const DriveProblem& p : problems) {
        if (onlySaysLeftOut(p, problems))
            continue;
        std::string line = p.line ? "line " + std::to_string(p.line) + ": " + p.what : p.what;
        if (p.letter && p.line && p.what.front() != '[')
            line += std::string(", so ") + p.letter + ": is left out";
        // A line that cannot be converted goes in as it was, without the shortening.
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
