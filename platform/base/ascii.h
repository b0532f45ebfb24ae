// Character classes of plain ASCII, whatever the locale: the program's files
// are read the same way under every LANG (a byte above 127 is never a letter,
// a digit or white space here).
#pragma once

namespace ascii {

constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlpha(char c)
{
    return isUpper(c) || isLower(c);
}
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// The white space of the C locale: space, tab, line feed, vertical tab, form
// feed and carriage return.
constexpr bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr char toLower(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char toUpper(char c)
{
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace ascii
