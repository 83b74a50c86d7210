#pragma once
// What the operator is told at the end of a folder import: the error that ended it early, then the
// refused pictures, one line per reason with the codes it refused. Kept to a few short lines, so
// that the box fits the screen however many pictures were refused and whatever the reasons say.
#include "window/folder_import.h"

// Empty when all went well.
QString importReport(const FolderImportResult &result);
