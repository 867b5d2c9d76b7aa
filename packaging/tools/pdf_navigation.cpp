/*
 * Adds bookmarks and links to a finished PDF held in memory by appending an incremental update,
 * leaving the existing bytes as they are. The old cross-reference table is read first, giving the
 * offsets of the objects, the page list and the first free object number. New outline and
 * annotation objects are then collected together with replacements for the catalog and the touched
 * pages or annotation arrays. All of it is written at once, with a table whose /Prev leads back to
 * the old one. Any check that fails throws, and the entry point turns that into a returned
 * message.
 */
#include "pdf_navigation.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <map>
#include <vector>

namespace {

struct Failure {
    QString what;
};

// Fixed notation, because PDF numbers allow no exponent: 72 becomes "72.00".
QByteArray number(double v) { return QByteArray::number(v, 'f', 2); }

// The generation is fixed at 0, matching the headers that object() expects and write() produces.
QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }

// A text string as PDF keeps any text: UTF-16BE after a byte-order mark, in hexadecimal.
QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    // Adding 0x10000 keeps the leading zeros: "A" is 0x41, becomes "10041", and without its first
    // digit "0041". A character beyond 16 bits arrives as two surrogate units, which is what
    // UTF-16BE stores.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + ">";
}

// A read view of a PDF with a classic cross-reference table. It keeps a reference to the caller's
// bytes, so they must outlive it. The constructor throws Failure if the table or trailer can't be
// used.
class PdfFile {
public:
    explicit PdfFile(const QByteArray &bytes) : m_bytes(bytes) { readCrossReferences(); }

    int size() const { return m_size; }
    int root() const { return m_root; }
    int info() const { return m_info; }
    qsizetype lastCrossReference() const { return m_startxref; }

    // The text between "N 0 obj" and "endobj", trimmed.
    QByteArray object(int n) const
    {
        const auto at = m_offsets.find(n);
        if (at == m_offsets.end())
            throw Failure{QStringLiteral("object %1 is not in the cross-reference table").arg(n)};
        // The header is compared before anything is read, so a wrong offset is reported instead of
        // yielding another object's text.
        const QByteArray head = QByteArray::number(n) + " 0 obj";
        if (m_bytes.mid(at->second, head.size()) != head)
            throw Failure{QStringLiteral("object %1 is not where the table says").arg(n)};
        const qsizetype start = at->second + head.size();
        const qsizetype end = m_bytes.indexOf("endobj", start);
        if (end < 0)
            throw Failure{QStringLiteral("object %1 has no end").arg(n)};
        return m_bytes.mid(start, end - start).trimmed();
    }

    // The page objects in their order, through nested page trees.
    std::vector<int> pages() const
    {
        // An index into the result is the zero-based page number used by PdfPlace and PdfLink. A
        // catalog without /Pages gives -1 here, which collectPages rejects.
        std::vector<int> found;
        collectPages(referenceIn(object(m_root), "/Pages"), found, 0);
        return found;
    }

    // The object number that follows the key, or -1 when the key is absent or holds something
    // other than a reference. "/Annots 7 0 R" gives 7, while "/Annots [7 0 R]" gives -1; addLinks
    // relies on that difference.
    static int referenceIn(const QByteArray &dictionary, const char *key)
    {
        const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(key))
                                    + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(dictionary));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private:
    void collectPages(int node, std::vector<int> &found, int depth) const
    {
        // The depth limit ends the recursion when a node lists one of its own ancestors as a kid.
        if (node < 0 || depth > 32)
            throw Failure{QStringLiteral("the page tree is broken")};
        const QByteArray dict = object(node);
        // The final "s" tells a tree node from a page, so "/Type /Page" falls through to the list
        // as a leaf.
        if (!dict.contains("/Type /Pages")) {
            found.push_back(node);
            return;
        }
        // A search that starts from -1 counts from the end of the array, so the three lookups may
        // run in a row and be checked together afterwards.
        const qsizetype kids = dict.indexOf("/Kids");
        const qsizetype open = dict.indexOf('[', kids);
        const qsizetype close = dict.indexOf(']', open);
        if (kids < 0 || open < 0 || close < 0)
            throw Failure{QStringLiteral("a page tree node has no kids")};
        const QString list = QString::fromLatin1(dict.mid(open + 1, close - open - 1));
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(list))
            collectPages(m.captured(1).toInt(), found, depth + 1);
    }

    void readCrossReferences()
    {
        // The last startxref is the one in force, as each incremental update appends its own. Just
        // the section it points to is read; /Prev is not followed.
        const qsizetype start = m_bytes.lastIndexOf("startxref");
        if (start < 0)
            throw Failure{QStringLiteral("no startxref")};
        bool ok = false;
        // 9 is the length of "startxref". From "\n12345\n%%EOF" the first trim drops the leading
        // newline and the split leaves "12345".
        m_startxref = m_bytes.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        // A cross-reference stream starts with an object header instead of "xref" and is turned
        // away here.
        if (!ok || m_startxref <= 0 || m_startxref >= start || m_bytes.mid(m_startxref, 4) != "xref")
            throw Failure{QStringLiteral("the cross-reference table is not a classic one")};
        const qsizetype trailer = m_bytes.indexOf("trailer", m_startxref);
        if (trailer < 0)
            throw Failure{QStringLiteral("no trailer")};
        const QList<QByteArray> lines = m_bytes.mid(m_startxref + 4, trailer - m_startxref - 4).split('\n');
        // The object number the coming line describes, and how many lines its subsection still
        // has. After a header "5 2" the next two lines belong to objects 5 and 6.
        int next = -1;
        int left = 0;
        for (const QByteArray &raw : lines) {
            const QList<QByteArray> words = raw.simplified().split(' ');
            if (raw.trimmed().isEmpty())
                continue;
            if (left == 0 && words.size() == 2) {
                next = words[0].toInt();
                left = words[1].toInt();
                continue;
            }
            if (left == 0 || words.size() != 3)
                throw Failure{QStringLiteral("a cross-reference line can't be read")};
            // A free entry is not stored but still uses up a number, or the objects after it would
            // be numbered wrongly.
            if (words[2] == "n")
                m_offsets[next] = words[0].toLongLong();
            ++next;
            --left;
        }
        const QByteArray dict = m_bytes.mid(trailer, start - trailer);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(QString::fromLatin1(dict));
        m_size = size.hasMatch() ? size.captured(1).toInt() : -1;
        m_root = referenceIn(dict, "/Root");
        m_info = referenceIn(dict, "/Info");
        // /Info is optional, so its absence is no failure.
        if (m_size <= 0 || m_root < 0)
            throw Failure{QStringLiteral("the trailer names no size or no root")};
        // Strings in an encrypted file must be encrypted too, so the plain titles added here would
        // be unreadable.
        if (dict.contains("/Encrypt"))
            throw Failure{QStringLiteral("the file is encrypted")};
    }

    const QByteArray &m_bytes;
    std::map<int, qsizetype> m_offsets;
    qsizetype m_startxref = 0;
    // One more than the highest object number, which makes it the first number free for new
    // objects.
    int m_size = 0;
    int m_root = -1;
    int m_info = -1;
};

// The update under construction: objects by number, written in order.
class Update {
public:
    explicit Update(int firstFree) : m_next(firstFree) {}

    // Hands out a number before its body exists, so that objects can refer to each other in both
    // directions. A body must follow through set(), because write() puts out just the numbers that
    // have one.
    int reserve() { return m_next++; }
    // A number the file already uses replaces that object for readers, since the newest table
    // wins. A second call for the same number discards the first body.
    void set(int n, const QByteArray &body) { m_objects[n] = body; }
    int add(const QByteArray &body)
    {
        const int n = reserve();
        set(n, body);
        return n;
    }
    int size() const { return m_next; }

    // The base must be the length of the bytes this text is appended to, because the offsets count
    // from the start of the file. With base 1000 the leading newline puts the first object at
    // 1001.
    QByteArray write(qsizetype base, const QByteArray &trailer) const
    {
        QByteArray out = "\n";
        std::map<int, qsizetype> offsets;
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
            offsets[it.key()] = base + out.size();
            out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
        }
        const qsizetype xref = base + out.size();
        out += "xref\n";
        // One subsection per run of consecutive numbers.
        for (auto it = offsets.cbegin(); it != offsets.cend();) {
            // Objects 1, 4, 20, 21 and 22 give the subsections "1 1", "4 1" and "20 3".
            auto end = it;
            int count = 0;
            while (end != offsets.cend() && end->first == it->first + count) {
                ++end;
                ++count;
            }
            out += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
            // An entry must be exactly 20 bytes long, which is why the offset is padded to ten
            // digits and a space stands before the newline.
            for (; it != end; ++it)
                out += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
        }
        out += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

private:
    int m_next;
    QMap<int, QByteArray> m_objects;
};

// An explicit destination: the point goes to the window's top left corner and the null keeps the
// reader's zoom. Page 0 with object 4 and point (51, 700) gives "[4 0 R /XYZ 51.00 700.00 null]".
QByteArray destination(const std::vector<int> &pages, const PdfPlace &place)
{
    if (place.page < 0 || size_t(place.page) >= pages.size())
        throw Failure{QStringLiteral("a target lies on page %1 of %2").arg(place.page + 1).arg(pages.size())};
    return "[" + ref(pages[size_t(place.page)]) + " /XYZ " + number(place.point.x()) + ' ' + number(place.point.y())
           + " null]";
}

// The dictionary with more entries before its closing ">>".
QByteArray extended(const QByteArray &dictionary, const QByteArray &entries)
{
    // The last ">>" closes the outer dictionary; nested ones close before it.
    const qsizetype close = dictionary.lastIndexOf(">>");
    if (!dictionary.startsWith("<<") || close < 0)
        throw Failure{QStringLiteral("an object is no dictionary")};
    return dictionary.left(close) + entries + "\n>>";
}

// Builds the outline tree from a flat list in document order, where a smaller level number stands
// higher. Item i belongs to bookmark i throughout. With no bookmarks the catalog entries stay
// untouched.
void addOutline(Update &update, const std::vector<int> &pages, const QList<PdfBookmark> &bookmarks,
                QByteArray &catalogEntries)
{
    if (bookmarks.isEmpty())
        return;
    struct Item {
        int object;
        int parent; // index into items, -1 for the outline's root
        std::vector<int> children;
    };
    const int root = update.reserve();
    std::vector<Item> items;
    std::vector<int> topLevel;
    // The newest item of every level above the one being placed.
    std::vector<std::pair<int, int>> open; // level, item index
    for (const PdfBookmark &b : bookmarks) {
        // For levels 2, 3, 3, 2 the second 3 drops the first and joins it under the same 2, and
        // the last 2 empties the stack and becomes top-level. A skipped level does no harm: a 4
        // straight after a 2 becomes its child.
        while (!open.empty() && open.back().first >= b.level)
            open.pop_back();
        const int parent = open.empty() ? -1 : open.back().second;
        // Appended before the parent's child list is touched, since growing the vector may move
        // the items and leave an earlier reference dangling.
        items.push_back({update.reserve(), parent, {}});
        const int index = int(items.size()) - 1;
        (parent < 0 ? topLevel : items[size_t(parent)].children).push_back(index);
        open.emplace_back(b.level, index);
    }
    // Every entry shown open: the count is all that lies below it.
    std::vector<int> below(items.size(), 0);
    // Children come after their parent in the list, so going backwards finds their counts
    // finished. Levels 2, 3, 4 give 2, 1, 0.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        for (const int c : items[size_t(i)].children)
            below[size_t(i)] += 1 + below[size_t(c)];
    }
    const auto siblingsOf = [&](int i) -> const std::vector<int> & {
        const int parent = items[size_t(i)].parent;
        return parent < 0 ? topLevel : items[size_t(parent)].children;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        QByteArray dict = "<<\n/Title " + textString(bookmarks[qsizetype(i)].title) + "\n/Parent "
                          + ref(item.parent < 0 ? root : items[size_t(item.parent)].object);
        const std::vector<int> &siblings = siblingsOf(int(i));
        // The item is in its siblings' list by construction, so the search succeeds and the
        // neighbours can be reached from it.
        const auto at = std::find(siblings.begin(), siblings.end(), int(i));
        if (at != siblings.begin())
            dict += "\n/Prev " + ref(items[size_t(*(at - 1))].object);
        if (at + 1 != siblings.end())
            dict += "\n/Next " + ref(items[size_t(*(at + 1))].object);
        if (!item.children.empty()) {
            dict += "\n/First " + ref(items[size_t(item.children.front())].object) + "\n/Last "
                    + ref(items[size_t(item.children.back())].object) + "\n/Count "
                    + QByteArray::number(below[i]);
        }
        dict += "\n/Dest " + destination(pages, bookmarks[qsizetype(i)].target) + "\n>>";
        update.set(item.object, dict);
    }
    // The root counts every visible entry: levels 2, 3, 3, 2 give two at the top plus two below, 4
    // in all.
    int total = int(topLevel.size());
    for (const int t : topLevel)
        total += below[size_t(t)];
    update.set(root, "<<\n/Type /Outlines\n/First " + ref(items[size_t(topLevel.front())].object) + "\n/Last "
                         + ref(items[size_t(topLevel.back())].object) + "\n/Count " + QByteArray::number(total)
                         + "\n>>");
    // The bookmarks are shown as the document opens.
    catalogEntries += "\n/Outlines " + ref(root) + "\n/PageMode /UseOutlines";
}

void addLinks(Update &update, const PdfFile &file, const std::vector<int> &pages, const QList<PdfLink> &links)
{
    // Links are gathered per page first, because each page's object or annotation array is
    // rewritten from its text in the file, and a second rewrite would lose the links of the first.
    QMap<int, QList<int>> byPage;
    for (const PdfLink &l : links) {
        if (l.page < 0 || size_t(l.page) >= pages.size())
            throw Failure{QStringLiteral("a link lies on page %1 of %2").arg(l.page + 1).arg(pages.size())};
        // In PDF space y grows upwards, so the smaller y that QRectF calls top is the lower edge.
        // Area (50, 700) sized 80 by 12 gives "[50.00 700.00 130.00 712.00]".
        const QRectF a = l.area.normalized();
        byPage[l.page] << update.add("<<\n/Type /Annot\n/Subtype /Link\n/Rect [" + number(a.left()) + ' '
                                     + number(a.top()) + ' ' + number(a.right()) + ' ' + number(a.bottom())
                                     + "]\n/Border [0 0 0]\n/Dest " + destination(pages, l.target) + "\n>>");
    }
    for (auto it = byPage.cbegin(); it != byPage.cend(); ++it) {
        QByteArray added;
        for (const int n : it.value())
            added += ' ' + ref(n);
        const int page = pages[size_t(it.key())];
        const QByteArray dict = file.object(page);
        const int annots = PdfFile::referenceIn(dict, "/Annots");
        if (annots >= 0) {
            // The writer keeps each page's annotations in an array of their own.
            const QByteArray array = file.object(annots);
            if (!array.startsWith('[') || !array.endsWith(']'))
                throw Failure{QStringLiteral("the annotations of page %1 are no array").arg(it.key() + 1)};
            // The closing bracket is taken off and put back after the new references: "[9 0 R]"
            // with object 30 becomes "[9 0 R 30 0 R ]".
            update.set(annots, array.chopped(1).trimmed() + added + " ]");
        } else if (dict.contains("/Annots")) {
            // Adding a second /Annots key beside an existing one would make the page dictionary
            // ambiguous.
            throw Failure{QStringLiteral("page %1 keeps its annotations in a way not read here").arg(it.key() + 1)};
        } else {
            update.set(page, extended(dict, "\n/Annots [" + added + " ]"));
        }
    }
}

} // namespace

// Returns an empty string on success, otherwise the reason. The bytes are changed by the final
// append alone, so after a reported failure they are as they were.
QString addPdfNavigation(QByteArray &pdf, const QList<PdfBookmark> &bookmarks, const QList<PdfLink> &links)
{
    try {
        const PdfFile file(pdf);
        const std::vector<int> pages = file.pages();
        Update update(file.size());
        QByteArray catalogEntries;
        // Must run before the catalog is rewritten below, since it fills in the entries that go
        // there.
        addOutline(update, pages, bookmarks, catalogEntries);
        addLinks(update, file, pages, links);
        const QByteArray catalog = file.object(file.root());
        if (catalog.contains("/Outlines") || catalog.contains("/ViewerPreferences"))
            throw Failure{QStringLiteral("the catalog has bookmarks or viewer preferences already")};
        // A viewer's title bar shows the document's title, not its file name.
        update.set(file.root(), extended(catalog, catalogEntries + "\n/ViewerPreferences << /DisplayDocTitle true >>"));
        // Readers start from the newest trailer, so it has to repeat the root and the info and
        // state the size including the new objects.
        QByteArray trailer = "<<\n/Size " + QByteArray::number(update.size()) + "\n/Root " + ref(file.root());
        if (file.info() >= 0)
            trailer += "\n/Info " + ref(file.info());
        trailer += "\n/Prev " + QByteArray::number(file.lastCrossReference()) + "\n>>";
        // The size is taken before the append, so it is exactly where the update will begin.
        const QByteArray appended = update.write(pdf.size(), trailer);
        pdf += appended;
        return QString();
    } catch (const Failure &f) {
        return f.what;
    }
}
