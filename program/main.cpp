/*
 * Hands the process's arguments to runApplication and exits with its status.
 */
#include "program/application_main.h"

int main(int argc, char *argv[])
{
    return runApplication(argc, argv);
}
