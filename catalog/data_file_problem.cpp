/*
 * Keeps a single problem record that each report overwrites. The reference handed out shows later
 * changes too, so copy the text to keep it.
 */
#include "catalog/data_file_problem.h"

#include <cstring>

namespace {
DataFileProblem last;
}  // namespace

const DataFileProblem& LastDataFileProblem()
{
    return last;
}

void SetDataFileProblem(DataFileTrouble trouble, const std::string& path, const std::string& what, int error)
{
    last.trouble = trouble;
    last.text = path + ": " + what;
    if (error != 0) {
        last.text += std::string(": ") + std::strerror(error);
    }
}

void ClearDataFileProblem()
{
    last = DataFileProblem{};
}
