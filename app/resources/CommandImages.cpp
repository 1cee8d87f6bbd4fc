#include "CommandImages.h"

#include <QIcon>

QIcon LoadCommandImage(UINT)
{
    return QIcon();
}
