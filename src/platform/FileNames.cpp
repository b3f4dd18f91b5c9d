/*
 * Checks that a name denotes an entry directly inside its folder and cannot leave it.
 */
#include "FileNames.h"

bool FileNames::isPlain(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}
