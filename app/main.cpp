/*
 * Hands the arguments to RunBrinekeg and returns its exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return RunBrinekeg(argc, argv);
}
