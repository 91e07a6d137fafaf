// The quillmoor program: everything it does is in the App library.
#include "shell/app_main.h"

int main(int argc, char *argv[])
{
    return runQuillmoor(argc, argv);
}
