// The program cargafot: the application object, the data module, then the main window.
#include "platform/messages.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    return 0;
}
