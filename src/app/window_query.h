#pragma once

#include <QByteArray>

class MainWindow;
class QObject;

// What the window shows, for a test that asks a running program over QuerySocket: "state" is
// answered with a JSON object of the tree as the view shows it (each node's level, caption and
// second-version mark), the current node, the text on screen, the second versions the
// conflicts list holds, and the lines of any note or message on screen. "show ROWS" selects the
// node at a path of rows ("0/1") first, as a click would, but only while nothing waits to be
// saved, so that nothing is written; the answer is the same. Any other question, and a refused
// one, gets an empty answer.
namespace WindowQuery {

QByteArray answer(const MainWindow &window, const QByteArray &question);

// Listens where the test's environment names a socket; a start without it listens nowhere.
void startWhenAsked(MainWindow &window, QObject *owner);

} // namespace WindowQuery
