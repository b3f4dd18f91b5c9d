#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One picture of every skin: a row per skin, and for every state its first, middle and last frame.
class ContactSheet
{
public:
    explicit ContactSheet(int cell);

    // `frames` holds, state by state, the first, middle and last frame.
    void addRow(const QString &skinName, const QList<QImage> &frames);
    QImage image() const;

private:
    int m_cell;
    QList<QString> m_names;
    QList<QList<QImage>> m_rows;
};
