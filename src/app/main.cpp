#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Purrview"));
    QTextStream(stdout) << "Purrview starting" << Qt::endl;
    return 0;
}
