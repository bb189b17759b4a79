#include "TestPeer.h"

#include <QRandomGenerator>

QString TestPeer::makePassword()
{
    return QStringLiteral("zP%1#%&x")
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}
