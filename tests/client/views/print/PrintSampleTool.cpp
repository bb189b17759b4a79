// Prints the sample list to the PDF file named by the first argument.

#include "PrintCommand.h"
#include "PrintSample.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelto_print_sample out.pdf\n");
        return 2;
    }
    PrintSample sample;
    return PrintCommand::printToPdf(QString::fromLocal8Bit(argv[1]), sample.sections,
                                    QStringLiteral("Spring fair"))
               ? 0
               : 1;
}
