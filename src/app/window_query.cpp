/*
 * Answers a test's questions about the window with a compact JSON snapshot. startWhenAsked passes
 * each question from the socket to answer, which for "show " first selects a node and then builds
 * the same object as for "state". The tree rows come from the view's own model, the rest from the
 * workspace, the conflict tracker, the notice window and the visible message boxes. A refused
 * question returns before anything is selected.
 */
#include "app/window_query.h"

#include "app/main_window.h"
#include "conflicts_window/conflict_tracker.h"
#include "controls/notice_window.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "platform/query_socket.h"
#include "store/collection_tree.h"
#include "store/workspace.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Goes depth first, a parent before its children, so the flat array can be read back as a tree:
// levels 0, 1, 1, 0 are a section with two children and then a section without any.
void addRows(const QAbstractItemModel &model, const QModelIndex &parent, int level, QJsonArray &rows)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows.append(QJsonObject{{QStringLiteral("level"), level},
                                {QStringLiteral("caption"), index.data(Qt::DisplayRole).toString()},
                                {QStringLiteral("conflict"), index.data(CollectionModel::ConflictRole).toBool()}});
        addRows(model, index, level + 1, rows);
    }
}

QString shownText(const QWidget *viewer)
{
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast. A null viewer
    // fails both and gives an empty text.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(viewer))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(viewer))
        return rich->toPlainText();
    return QString();
}

// The node at a path of rows from the top ("0/1": the second child of the first section).
TreeNode *nodeAt(const CollectionModel &model, const QByteArray &rows)
{
    // The invalid index stands for the root, and each number goes one level down from it. An empty
    // path splits into one empty part, which is no number, so it gives null.
    QModelIndex index;
    for (const QByteArray &row : rows.split('/')) {
        bool number = false;
        const int r = row.toInt(&number);
        if (!number || r < 0 || r >= model.rowCount(index))
            return nullptr;
        index = model.index(r, 0, index);
    }
    return model.nodeFromIndex(index);
}

} // namespace

QByteArray WindowQuery::answer(const MainWindow &window, const QByteArray &question)
{
    Workspace &workspace = window.workspace();
    if (question.startsWith("show ")) {
        // Only while nothing waits: leaving a node saves its edit, and this is to write nothing.
        TreeNode *node = nodeAt(workspace.model(), question.mid(5));
        if (!node || !workspace.tree() || workspace.hasUnsavedChanges())
            return QByteArray();
        workspace.tree()->selectNode(node);
    } else if (question != "state") {
        return QByteArray();
    }
    QJsonObject state;
    QJsonArray rows;
    // Without a tree or its model the rows stay empty, and "tree" is still inserted.
    if (const CollectionTree *tree = workspace.tree(); tree && tree->model())
        addRows(*tree->model(), QModelIndex(), 0, rows);
    state.insert(QStringLiteral("tree"), rows);
    const TreeNode *current = workspace.currentNode();
    state.insert(QStringLiteral("current"), current ? current->caption() : QString());
    state.insert(QStringLiteral("text"), shownText(workspace.shownViewerOf(current)));
    QJsonArray copies;
    for (const ConflictCopy &c : window.conflicts().copies())
        copies.append(QJsonObject{{QStringLiteral("original"), c.original}, {QStringLiteral("copy"), c.copy}});
    state.insert(QStringLiteral("conflicts"), copies);
    QJsonArray said;
    if (window.notice().isVisible()) {
        for (const QLabel *line : window.notice().noticeLines())
            said.append(line->text());
    }
    // A message box is a window of its own, so it is looked for among the top-level widgets, where
    // hidden ones may be listed too.
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (const auto *box = qobject_cast<const QMessageBox *>(top); box && box->isVisible())
            said.append(box->text());
    }
    state.insert(QStringLiteral("said"), said);
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

void WindowQuery::startWhenAsked(MainWindow &window, QObject *owner)
{
    if (qEnvironmentVariableIsEmpty(QuerySocket::kEnvironment))
        return;
    // The lambda holds the window by reference, so the window must outlive the socket's last
    // question.
    auto *socket = new QuerySocket([&window](const QByteArray &question) { return answer(window, question); }, owner);
    if (!socket->listenFromEnvironment())
        qWarning("The test's query socket could not listen where %s says", QuerySocket::kEnvironment);
}
