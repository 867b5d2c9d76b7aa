/*
 * Reads the SQLite form into the same tree as the XML form gives. The node table fills a flat hash
 * by id, the image, grid and codebox tables hang objects on those nodes, and the children table
 * tells fathers and order; then the tree is built by moving nodes out of the hash. The node query
 * must run first, as later rows naming an unknown node are dropped. Database keeps its first error
 * and refuses further queries, so one check after the last query covers them all.
 */
#include "exchange/cherry_document.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace {

QString columnText(sqlite3_stmt *s, int column)
{
    // The text belongs to SQLite and lasts only until the next step, so it is copied. Asking for
    // the text before its size makes the size that of the UTF-8 form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

QByteArray columnBytes(sqlite3_stmt *s, int column)
{
    // SQLite returns null for an empty blob as well as for NULL; both become an empty array.
    const void *blob = sqlite3_column_blob(s, column);
    return blob ? QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(s, column)) : QByteArray();
}

class Database {
public:
    // Percent-encoding keeps a "?" or "#" in the path from ending the path part of the URI.
    explicit Database(const QString &path)
    {
        // Read only and immutable: not even a journal or a lock is written beside the document.
        const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
                            + QStringLiteral("?immutable=1");
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // the fixed text serves when there is none.
        if (sqlite3_open_v2(uri.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot be opened");
    }
    ~Database() { sqlite3_close(m_db); }
    // A copy would close the same handle twice.
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &error() const { return m_error; }

    // Runs sql and hands each row to take; false (with error()) when the query fails.
    template <typename Take>
    bool query(const char *sql, Take take)
    {
        if (!m_error.isEmpty())
            return false;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            take(s);
        // Rows handed over before the failure stay with the caller, who has to look at error()
        // before using them.
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(s);
        return m_error.isEmpty();
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Only the lowest bit of is_richtxt marks rich text: 3 is rich, while 2 leaves the decision to
// syntax.
CherryNode::Kind kindOf(const QString &syntax, qint64 isRich)
{
    if ((isRich & 1) || syntax == QLatin1String("custom-colors"))
        return CherryNode::Kind::Rich;
    return syntax == QLatin1String("plain-text") || syntax.isEmpty() ? CherryNode::Kind::Plain : CherryNode::Kind::Code;
}

} // namespace

CherryDocument readCherrySqlite(const QString &path)
{
    CherryDocument doc;
    Database db(path);
    QHash<qint64, CherryNode> nodes;
    QList<qint64> order;
    bool spansOk = true;
    db.query("SELECT node_id, name, txt, syntax, is_richtxt FROM node", [&](sqlite3_stmt *s) {
        CherryNode n;
        n.name = columnText(s, 1);
        n.kind = kindOf(columnText(s, 3), sqlite3_column_int64(s, 4));
        const QByteArray txt = columnBytes(s, 2);
        if (n.kind == CherryNode::Kind::Rich) {
            // The call stands first so that it runs for each rich node even after a failure; the
            // second operand keeps a later success from hiding that failure.
            spansOk = readCherrySpans(txt, &n.spans) && spansOk;
        } else {
            CherryNode::Span span;
            span.text = QString::fromUtf8(txt);
            n.spans.append(span);
        }
        const qint64 id = sqlite3_column_int64(s, 0);
        // A hash has no order, so order keeps that of the rows. A repeated id keeps its first
        // position but takes the contents of the later row.
        if (!nodes.contains(id))
            order.append(id);
        nodes.insert(id, std::move(n));
    });
    db.query("SELECT node_id, offset, anchor, png, filename FROM image", [&](sqlite3_stmt *s) {
        auto it = nodes.find(sqlite3_column_int64(s, 0));
        if (it == nodes.end())
            return;
        CherryNode::Object o;
        o.offset = sqlite3_column_int64(s, 1);
        const QString anchor = columnText(s, 2);
        const QString file = columnText(s, 4);
        // One table holds three kinds of object: an anchor name wins over a file name, and only a
        // row with neither is a picture.
        if (!anchor.isEmpty()) {
            o.kind = CherryNode::Object::Kind::Anchor;
            o.text = anchor;
        } else if (!file.isEmpty()) {
            o.kind = CherryNode::Object::Kind::File;
            o.text = file;
        } else {
            o.png = columnBytes(s, 3);
        }
        it->objects.append(o);
    });
    db.query("SELECT node_id, offset, txt FROM grid", [&](sqlite3_stmt *s) {
        auto it = nodes.find(sqlite3_column_int64(s, 0));
        if (it == nodes.end())
            return;
        CherryNode::Object o;
        o.kind = CherryNode::Object::Kind::Table;
        o.offset = sqlite3_column_int64(s, 1);
        o.rows = readCherryTable(columnBytes(s, 2));
        it->objects.append(o);
    });
    db.query("SELECT node_id, offset, txt FROM codebox", [&](sqlite3_stmt *s) {
        auto it = nodes.find(sqlite3_column_int64(s, 0));
        if (it == nodes.end())
            return;
        CherryNode::Object o;
        o.kind = CherryNode::Object::Kind::CodeBox;
        o.offset = sqlite3_column_int64(s, 1);
        o.text = columnText(s, 2);
        it->objects.append(o);
    });
    QHash<qint64, QList<std::pair<qint64, qint64>>> children; // father: (sequence, node)
    QHash<qint64, qint64> fatherOf;
    db.query("SELECT node_id, father_id, sequence FROM children", [&](sqlite3_stmt *s) {
        const qint64 id = sqlite3_column_int64(s, 0);
        const qint64 father = sqlite3_column_int64(s, 1);
        // The first row that gives a node a father wins, so each node hangs in one place. The
        // father itself need not exist; that is settled when the top nodes are gathered.
        if (!nodes.contains(id) || fatherOf.contains(id))
            return;
        fatherOf.insert(id, father);
        children[father].append({sqlite3_column_int64(s, 2), id});
    });
    if (!db.error().isEmpty() || !spansOk) {
        doc.error = {ExchangeError::Kind::NotCherryTree, path,
                     db.error().isEmpty() ? QStringLiteral("a node's text is not well-formed XML") : db.error()};
        return doc;
    }
    // Pairs compare by sequence first, then by node id, so equal sequences still give a fixed
    // order.
    for (auto &list : children)
        std::stable_sort(list.begin(), list.end());
    for (CherryNode &n : nodes) {
        // Stable, so objects at the same offset stay in the order of the queries: images, then
        // tables, then code boxes.
        std::stable_sort(n.objects.begin(), n.objects.end(),
                         [](const CherryNode::Object &a, const CherryNode::Object &b) { return a.offset < b.offset; });
    }

    // The tree from the top (father 0, or a father that is no node), each node taken once, so
    // that a loop in the table cannot hold the reader.
    QSet<qint64> taken;
    const auto build = [&](qint64 top) {
        // Depth-first with an explicit stack: a node is placed, then its children under it. Each
        // children vector is reserved whole first, so the places held on the stack stay good.
        struct Work {
            std::vector<CherryNode> *into;
            qint64 id;
            int depth;
        };
        // doc.nodes is not reserved: one build puts a single node there and no pointer outlives
        // the build, so its growth between builds harms nothing.
        std::vector<Work> work{{&doc.nodes, top, 0}};
        while (!work.empty()) {
            auto [into, id, depth] = work.back();
            work.pop_back();
            if (taken.contains(id))
                continue;
            taken.insert(id);
            // Top nodes have depth 0, so 999 is the deepest that is placed.
            if (depth >= kCherryDepthLimit) {
                ++doc.tooDeep;
                continue;
            }
            // The moved node leaves its key in the hash, so the lookups for fathers below still
            // find it.
            into->push_back(std::move(nodes[id]));
            std::vector<CherryNode> *kids = &into->back().children;
            const auto list = children.value(id);
            kids->reserve(size_t(list.size()));
            // Reversed, so that the child with the lowest sequence is popped first.
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                work.push_back({kids, it->second, depth + 1});
        }
    };
    QList<std::pair<qint64, qint64>> tops = children.value(0);
    for (const qint64 id : order) {
        // Nodes without a father row, or whose father is missing, join the top level. The huge
        // sequence sorts them behind the regular top nodes, and by id among themselves.
        if (!fatherOf.contains(id) || (fatherOf.value(id) != 0 && !nodes.contains(fatherOf.value(id))))
            tops.append({qint64(1) << 62, id});
    }
    std::stable_sort(tops.begin(), tops.end());
    for (const auto &[sequence, id] : tops)
        build(id);
    // Nodes on a loop of fathers reach no top; they come last rather than not at all.
    for (const qint64 id : order) {
        // If 5 and 6 are each other's father and 5 comes first, 5 goes to the top with 6 below it;
        // the way back to 5 ends at taken.
        if (!taken.contains(id))
            build(id);
    }
    return doc;
}
