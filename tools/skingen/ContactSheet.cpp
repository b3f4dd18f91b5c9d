/*
 * Lays out one overview image of many skins. addRow only stores a name and its frames; image()
 * draws everything at once, so rows appear in the order they were added. The sheet has a label
 * column on the left, a header band naming each state, and three cells per state, with an extra
 * gap between state groups.
 */
#include "ContactSheet.h"

#include <QPainter>

namespace {
constexpr int kLabelWidth = 120;
constexpr int kHeaderHeight = 28;
constexpr int kGap = 4;
const QStringList kColumns = {QStringLiteral("idle"), QStringLiteral("working"), QStringLiteral("needs_input"),
                              QStringLiteral("completed")};
} // namespace

ContactSheet::ContactSheet(int cell)
    : m_cell(cell)
{
}

void ContactSheet::addRow(const QString &skinName, const QList<QImage> &frames)
{
    m_names.append(skinName);
    m_rows.append(frames);
}

QImage ContactSheet::image() const
{
    // Three frames per state, so four states give 12 columns.
    const int columns = int(kColumns.size()) * 3;
    // For example, with a cell of 64 the width is 120 + 12 × 68 + 16 = 952. The 4 × kGap covers
    // the extra gaps between state groups plus a margin.
    const int width = kLabelWidth + columns * (m_cell + kGap) + 4 * kGap;
    const int height = kHeaderHeight + int(m_rows.size()) * (m_cell + kGap) + kGap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x2B2D33));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int state = 0; state < kColumns.size(); ++state) {
        const QRect header(kLabelWidth + state * 3 * (m_cell + kGap), 0, 3 * (m_cell + kGap), kHeaderHeight);
        painter.drawText(header, Qt::AlignCenter, kColumns.at(state) + QStringLiteral(" (first, middle, last)"));
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        const int y = kHeaderHeight + row * (m_cell + kGap);
        // The name wraps inside the label column and is centred on the row's cell height.
        painter.drawText(QRect(kGap, y, kLabelWidth - kGap, m_cell), Qt::AlignVCenter | Qt::TextWordWrap, m_names.at(row));
        const QList<QImage> &frames = m_rows.at(row);
        // Only the frames actually given are drawn, so a short row leaves its remaining cells as
        // background.
        for (int column = 0; column < frames.size(); ++column) {
            // Columns 0–2 get no extra offset, 3–5 one kGap, 6–8 two and 9–11 three, which
            // separates the state groups.
            const int gapAfterState = (column / 3) * kGap;
            const QRect target(kLabelWidth + column * (m_cell + kGap) + gapAfterState, y, m_cell, m_cell);
            // Scaled by the image, which averages pixels; a painter would only sample them.
            painter.drawImage(target.topLeft(), frames.at(column).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    return sheet;
}
