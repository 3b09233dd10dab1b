/*
 * Composes the Russian text that a BankError hands to runtime_error, beside the separate parts it
 * keeps.
 */
#include "core/banks.h"

namespace tutor {

namespace {

std::string bankMessage(const std::string& file, int block, const std::string& reason) {
    std::string m = "Файл «" + file + "» не принят: ";
    if (block > 0) m += "вопрос " + std::to_string(block) + ": ";
    m += reason;
    // A reason that brings its own full stop does not get a second.
    if (m.back() != '.') m += '.';
    return m;
}

}  // namespace

BankError::BankError(const std::string& file, int block, const std::string& reason)
    : std::runtime_error(bankMessage(file, block, reason)), file_(file), block_(block), reason_(reason) {}

}  // namespace tutor
