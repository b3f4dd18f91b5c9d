/*
 * main only hands the start to ProgramStart::run and returns its exit status.
 */
#include "ProgramStart.h"
#include "QmlModuleImports.h"

int main(int argc, char *argv[])
{
    return ProgramStart::run(argc, argv);
}
