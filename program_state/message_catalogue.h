// The MessageCatalogue: every message the program shows, numbered 1 to 31,
// loaded once at start-up from the string table (caption 100 + n, text
// 150 + n). The slots are writable: the copy progress dialog writes drive
// letters into the texts of messages 19 and 20.
#pragma once

#include <cstddef>

#include "platform/pm/types.h"
#include "program_state/message_numbers.h"
#include "resources/Brinekeg.h"

constexpr std::size_t MESSAGE_CAPTION_SIZE = 41;  // loaded with a buffer of 40
constexpr std::size_t MESSAGE_TEXT_SIZE = 255;    // loaded with a buffer of 254
constexpr LONG MESSAGE_CAPTION_BUFFER = 40;
constexpr LONG MESSAGE_TEXT_BUFFER = 254;

struct Message {
    char caption[MESSAGE_CAPTION_SIZE];
    char text[MESSAGE_TEXT_SIZE];
};

struct MessageCatalogue {
    Message messages[MESSAGE_COUNT];  // message n at index n - 1
};

extern MessageCatalogue messageCatalogue;

// Message n, or nullptr when there is no message n.
Message* MessageOf(ULONG n);

// For n = 1 to 31 loads the text and then the caption. FALSE as soon as one
// cannot be loaded or loads empty.
BOOL LoadMessageCatalogue(HAB hab);

// Shows message n in a message box owned by the window that has the focus;
// returns the button pressed (MBID_*), or MBID_ERROR for a message that does
// not exist or a box that cannot be shown.
ULONG ShowMessage(ULONG n, ULONG style);
