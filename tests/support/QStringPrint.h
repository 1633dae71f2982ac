#pragma once
// Readable QString values in the tests' failure messages.

#include <QString>

#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
