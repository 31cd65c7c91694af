#pragma once

// Marks the texts that read the same in every language: the program's name and version, the
// devices' model names (also in the list's exports and the scan), and the reasons a command
// was refused, which the command log records as they are.
void RegisterFixedTexts();
