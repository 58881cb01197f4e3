#pragma once
// Where the program starts from: a program that other accounts may replace,
// or beside which they may put something, would run their code with the
// rights of whoever starts it, so it does not start there; nor does it start
// without a data folder that is there. Nor does it look anything up in the
// folder it was started from, which may be anyone's: it works in the user's
// home.
#include "platform/rtl/Files.h"

#include <string>

// The message that keeps the program `programma` (its file, as the system
// resolved it) from starting on the data folder chosen for it (`dati`);
// empty when it may start. A program installed in root's folders passes the
// check of its place. A data folder reached through a link of another
// account (rtl::LinkOfAnotherAccountOnTheWay) is refused, naming the link.
// The default folder, when it is missing, is no reason: the first start
// makes it (PrimoAvvio.h).
std::string MotivoRifiutoAvvio(const std::string& programma, const rtl::DataFolderChoice& dati);

// Makes the user's home the current folder: HOME when it is an absolute
// path, else the account's home in the password database, else "/"; "/"
// when that cannot be entered. Returns the folder entered.
std::string EntraNellaCartellaPersonale();
