/*
 * Orders skins for the library: a skin whose name matches the default skin's name after NFC
 * normalisation comes first, and all others follow by the code-point order of their normalised
 * names.
 */
#include "SkinOrder.h"

#include <algorithm>

namespace {
bool isDefaultName(const QString &name)
{
    return SkinOrder::namesEqual(name, Skin::defaultSkinName);
}
} // namespace

bool SkinOrder::nameLess(const QString &a, const QString &b)
{
    // Code points, not UTF-16 units: a character beyond the BMP sorts after U+FFFF.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    // A name that is a prefix of another sorts first, so "Cat" comes before "Cats".
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

bool SkinOrder::namesEqual(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool SkinOrder::comesBefore(const Skin &a, const Skin &b)
{
    const bool aIsDefault = isDefaultName(a.name);
    const bool bIsDefault = isDefaultName(b.name);
    // When either name is the default, a comes first only if a alone is; two defaults compare
    // equivalent, neither before the other.
    if (aIsDefault || bIsDefault)
        return aIsDefault && !bIsDefault;
    return nameLess(a.name, b.name);
}

void SkinOrder::sort(QList<Skin> &skins)
{
    std::stable_sort(skins.begin(), skins.end(), &SkinOrder::comesBefore);
}
