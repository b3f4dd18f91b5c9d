#pragma once

#include "platform/SharedInstance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Colours from hex text such as "E8743B" or "#1f1714": a skin's accent colour and the
// onboarding window's colours. Never fails: text it cannot use gives opaque black.
class HexColor : public QObject, public SharedInstance<HexColor>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Trims everything but letters, marks and digits from both ends, reads a hexadecimal number
    // from the start of the rest and chooses the layout by its length in characters: 3 is RGB with
    // each digit doubled, 6 is RRGGBB, 8 is AARRGGBB; any other length is opaque black. sRGB.
    Q_INVOKABLE static QColor fromHex(const QString &text);

private:
    friend class SharedInstance<HexColor>;
    HexColor() = default;
};
