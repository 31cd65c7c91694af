// The device list's built-in column widths for the font it is shown in. The built-in widths
// were chosen for a smaller font; each column becomes as wide as its widest text needs: a
// 16-character name, any dotted address (each digit the font's widest, as 255.255.255.255
// would be), any MAC address and version (each hex digit the widest), and its heading with
// the sort arrow. A column is never narrower than built in.
#pragma once

#include <functional>
#include <string>

// measure gives a text's width in pixels in the list's font.
int FittedColumnWidth(int column, int builtInWidth, const std::string& heading,
                      const std::function<int(const std::string&)>& measure);
