#include <iostream>
#include <string>
#include <vector>

#include "bankcheck.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return bankcheck::RunCli(args, std::cout, std::cerr);
}
