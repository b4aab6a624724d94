#pragma once

#include <string_view>

#include "import/statement.h"
#include "storage/status.h"

// OFX statements, 1.x (SGML) and 2.x (XML), read through libofx: the bank or card statement's
// transactions with their FITID as the row's own ID, so that a file imported twice adds nothing.
namespace mirubo {

// Whether `bytes` are an OFX file: an "OFXHEADER" or an <OFX> element near their start.
bool IsOfxBytes(std::string_view bytes);

// The transactions of the OFX file `bytes` as statement rows (a credit card statement makes a
// card statement). Names and memos are read as UTF-8 or CP932, whichever they are. A file libofx
// cannot read, or one without a transaction, fails with one line for the user.
Status ReadOfxStatement(std::string_view bytes, Statement* statement);

}  // namespace mirubo
