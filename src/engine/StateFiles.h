// The program's state folder, ${XDG_STATE_HOME:-$HOME/.local/state}/lanorix: the command log
// and the undo plans. Its folders are made private to the user (0700) when missing.
#pragma once

#include <ctime>
#include <string>

// The folder; empty when neither XDG_STATE_HOME nor HOME is an absolute path.
std::string StateFolder();
// Makes each missing folder of path (0700). False with errno set when one cannot be made.
bool MakeFolders(const std::string& path);
// undo-YYYYMMDDTHHMMSSZ.csv in the state folder, for the time given (UTC); a name that is
// taken gets "-2", "-3" ... before ".csv". Empty when there is no state folder.
std::string DefaultUndoPath(std::time_t now);
// Whether a line could be appended to the file at path (its folders made, the file made 0600
// when missing), without appending one: 0, else the errno of the step that failed.
int CanAppendTo(const std::string& path);
// Makes path as a new, empty file, never replacing one (a link there counts as one): 0, else
// the errno (EEXIST when something has the name).
int CreateNewFile(const std::string& path);
// Makes a new, empty undo-YYYYMMDDTHHMMSSZ.csv in the state folder (its folders made), or the
// first of "-2", "-3" ... that nothing has, so that two runs in the same second, or at the same
// moment, never share one; path is its name. 0, else the errno (ENOENT without a state folder).
int CreateDefaultUndoFile(std::time_t now, std::string& path);
