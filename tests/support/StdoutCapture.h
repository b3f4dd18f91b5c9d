#pragma once

#include <QString>
#include <QStringList>

// Catches what the code under test prints on standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();

    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Every line printed so far.
    QStringList lines() const;
    int count(const QString &line) const { return int(lines().count(line)); }

private:
    int m_savedStdout;
    int m_captureFd;
};
