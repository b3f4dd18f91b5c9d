#pragma once

#include <QImage>

// Tells whether an animation loops without a jump: the step from its last frame back to its
// first must be no larger than the steps next to it.
class LoopCheck
{
public:
    // Frames in playing order.
    void add(const QImage &frame);
    bool isSeamless() const;
    double closingStep() const;
    double neighbouringStep() const;

    // Mean difference per colour channel (0 to 255) of two frames, at a reduced size.
    static double meanDifference(const QImage &a, const QImage &b);

private:
    static QImage reduced(const QImage &frame);
    static double difference(const QImage &a, const QImage &b);

    QImage m_first;
    QImage m_previous;
    double m_firstStep = -1;
    double m_lastStep = 0;
};
