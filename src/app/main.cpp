/*
 * Starts the program with AppDelegate as its application delegate.
 */
#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    return pellwick::applicationMain<pellwick::AppDelegate>(argc, argv);
}
