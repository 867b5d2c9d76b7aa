#pragma once

#include "platform/dialogs.h"

#include <QWidget>
#include <optional>

class CollectionModel;
class QTextCharFormat;
class QTextEdit;
class Workspace;

// The statistics of the open collection (its nodes and how many hold each kind of data) and the
// font last chosen with the font button, as they were when the window opened.
class InfoWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 430;

    // Wide enough for any tree the program opens.
    struct Counts {
        qsizetype nodes = 0;
        qsizetype withoutData = 0;
        qsizetype plainText = 0;
        qsizetype formattedText = 0;
        qsizetype images = 0;
    };
    // Every node once; a node whose kind is none of the three counts in no kind.
    static Counts count(const CollectionModel &model);

    // A new window, shown at once; none without a tree. textFont is the font dialog's font, none
    // while the dialog was never used.
    static InfoWindow *open(Workspace &workspace, const std::optional<FontChoice> &textFont, QWidget &owner);

    // folder is the collection's, said first in full; none, no such line.
    InfoWindow(const CollectionModel &model, const std::optional<FontChoice> &textFont, QWidget &owner,
               const QString &folder = QString());

    QTextEdit *view() const { return m_view; }

private:
    // A line in one of the window's own colours.
    void addLine(const QString &text, const QColor &color);
    // A line whose colour is a sample of the font's.
    void addSampleLine(const QString &text, const QColor &color);
    void insertLine(const QString &text, const QTextCharFormat &format);

    QTextEdit *m_view = nullptr;
};
