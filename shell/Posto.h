#pragma once
// Where the program starts from: a program that other accounts may replace,
// or beside which they may put something, would run their code with the
// rights of whoever starts it, so it does not start there; nor does it start
// on a data folder that is not there.
#include <string>

// The message that keeps the program `programma` (its file, as the system
// resolved it) from starting on the data folder named to it
// (`cartellaDatiIndicata`, empty when none is named); empty when it may
// start.
std::string MotivoRifiutoAvvio(const std::string& programma, const std::string& cartellaDatiIndicata);
