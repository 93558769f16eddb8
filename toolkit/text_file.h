// Showing a text file on the console.
#ifndef TOOLKIT_TEXT_FILE_H_
#define TOOLKIT_TEXT_FILE_H_

#include <string>

namespace toolkit {

// CanOpenFile: true if name is not empty and names a regular file (or a link
// to one) that can be opened for reading.  The file is closed again at once.
// A folder or a FIFO of that name gives false, and so does any failure; none
// is reported.
bool CanOpenFile(const std::string& name);

// ShowTextFile: writes every line of the file through ToOemText, each
// followed by a line end, then one empty line.  A line that starts with
// character 26 ends the file.  Nothing at all is written when CanOpenFile
// rejects the name; a failure to open or read the file after that ends the
// program as a console failure does.
void ShowTextFile(const std::string& name);

}  // namespace toolkit

#endif  // TOOLKIT_TEXT_FILE_H_
