// The text helpers the data file's reader and writer share.
#include <cstring>

#include "catalog/data_file.h"

// Edits text fields in place: cuts at the first line feed, drops trailing blanks, or pads to a
// column.
void StripNewline(PSZ text)
{
    if (PSZ lf = std::strchr(text, '\n')) {
        *lf = '\0';
    }
}

void TrimTrailingBlanks(PSZ text)
{
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    text[length] = '\0';
}

void PadWithBlanks(PSZ text, ULONG width)
{
    std::size_t length = std::strlen(text);
    // Longer text stays uncut; padding needs width + 1 bytes.
    if (length < width) {
        std::memset(text + length, ' ', width - length);
        text[width] = '\0';
    }
}
