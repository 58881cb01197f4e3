#pragma once
// Where the program starts from: a program that other accounts may replace,
// or beside which they may put something, would run their code with the
// rights of whoever starts it, so it does not start there; nor does it start
// without a data folder that is there.
#include "platform/rtl/Files.h"

#include <string>

// The message that keeps the program `programma` (its file, as the system
// resolved it) from starting on the data folder chosen for it (`dati`);
// empty when it may start.
std::string MotivoRifiutoAvvio(const std::string& programma, const rtl::DataFolderChoice& dati);
