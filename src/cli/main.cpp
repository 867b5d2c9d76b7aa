// pramo-cli: reads collections, node data files and the collection list for scripts, with the program's own readers.
#include "cli/cli_commands.h"
#include "cli/escaped_text.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>

namespace {

struct Command {
    const char *name;
    const char *usage;
    const char *summary;
    int (*run)(CliContext &);
};

constexpr std::array kCommands{
    Command{"tree", "tree FOLDER [--tree-file NAME]",
            "Prints the tree of the collection in FOLDER, one node a line: two spaces per level,\n"
            "      the caption, and a tab and the data reference when the node carries data.\n"
            "      Exit 0: read whole; 1: a malformed line or one not in UTF-8 (reported on stderr\n"
            "      as \"line N: ...\"); 2: FOLDER is not a collection. The tree file defaults to\n"
            "      SpisTree.txt. Any depth is printed, also one the program does not open.",
            runTreeCommand},
    Command{"text", "text FILE",
            "Prints the text of a node data file, chosen by the first two letters of its name:\n"
            "      MS plain text (the lines after the format line), MR formatted text (its plain\n"
            "      text; any .rtf file too), IM pictures (one line a picture: WIDTHxHEIGHT, then a tab\n"
            "      and its text when it has one). Exit 1 when the file is damaged: what was read is\n"
            "      printed, the reason goes to stderr. Exit 2 for a file that cannot be read, is not a\n"
            "      regular file (a FIFO, a device) or is larger than a node's data may be (512 MiB of\n"
            "      text, 1 GiB of pictures). Control characters of names and reasons on stderr are\n"
            "      shown as \\xNN.",
            runTextCommand},
    Command{"list", "list [--groups] [--list-file PATH]",
            "Prints the collection list, one entry a line in file order: the group, a tab, the\n"
            "      name, a tab and the folder (empty lines of the file are left out). With --groups:\n"
            "      the group names, each once, in order of first appearance. The list file defaults\n"
            "      to SpisS.txt in the program folder, found as the program finds it (PRAMO_HOME, or\n"
            "      a portable copy's folder, or the per-user data folder). Exit 2 when the file can't\n"
            "      be read (a missing file too; it is never created): the file error goes to stderr.",
            runListCommand},
    Command{"search", "search TEXT FOLDER... [--titles] [--data] [-j N]",
            "Finds TEXT (exact, case-sensitive) in collections as the program's search window does.\n"
            "      A FOLDER is a collection (it has Res or SpisTree.txt) or a folder whose subfolders\n"
            "      are collections; a collection is named by its folder's own name. Prints one line\n"
            "      a hit: the collection, a tab, the first matching line of a data file (MS, MR; never\n"
            "      an image) or the node title, a tab, and the data file or the collection folder.\n"
            "      Title hits come first, in the order of the collections and in tree order, then\n"
            "      data hits, in the order of the collections and of the file names compared without\n"
            "      case. --data (the default) searches the data files, --titles the node titles; both\n"
            "      may be given. -j N reads on N threads (default: one per core). Options may come\n"
            "      anywhere; after \"--\" every argument is TEXT or a FOLDER. What is not searched\n"
            "      whole goes to stderr, one line each: a Res folder that can't be listed, a data file\n"
            "      that can't be read or is larger than a node's data may be, a tree file that can't\n"
            "      be read or was read only in part. Control characters are shown as \\xNN. Exit 0:\n"
            "      hits; 1: none (whatever was not searched); 2: a FOLDER that is missing or holds no\n"
            "      collection (the reason on stderr).",
            runSearchCommand},
    Command{"export", "export html|markdown FOLDER OUTDIR [--tree-file NAME]",
            "Writes the collection in FOLDER out to OUTDIR, which must be missing or empty. html:\n"
            "      index.html with the tree as nested lists of links and one page per node in nodes/,\n"
            "      its text with its fonts and its pictures as PNG; any browser opens it without a\n"
            "      server. markdown: a folder per section and node with children, a .md per node\n"
            "      with data (bold, italic, strike-out and line breaks kept), its pictures as PNG\n"
            "      beside it, and the order and captions in .pramo-order. Nothing is written outside\n"
            "      OUTDIR. Exit 0: all written; 1: written, what was not carried over whole (a missing\n"
            "      or damaged data file) on stderr; 2: stopped (the reason on stderr).",
            runExportCommand},
    Command{"import", "import markdown|cherrytree SOURCE NEWFOLDER [--add-to-list]",
            "Makes a new collection in NEWFOLDER, which must not exist, from another notebook;\n"
            "      SOURCE is only read. markdown: a folder of .md and .txt files; folders become\n"
            "      sections, notes nodes (Markdown as formatted text, .txt as plain text), the\n"
            "      pictures they show image nodes. cherrytree: a .ctd (XML) or .ctb (SQLite) document;\n"
            "      what a node cannot hold (tables, code boxes, links) is kept as text. With\n"
            "      --add-to-list the collection is added to the collection list. Exit 0: all carried\n"
            "      over; 1: made, what was not carried over whole on stderr; 2: nothing made (the\n"
            "      reason on stderr; a protected document is refused).",
            runImportCommand},
};

void printHelp(QTextStream &out)
{
    out << "Usage: pramo-cli COMMAND [ARGUMENTS]\n\n"
           "Reads Pramo# collections and node data files. Output is UTF-8 with LF line ends.\n\n"
           "Commands:\n";
    for (const Command &c : kCommands)
        out << "  " << c.usage << "\n      " << c.summary << "\n";
    out << "  --help\n      Shows this text.\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(out);
        return args.isEmpty() ? 64 : 0;
    }
    for (const Command &c : kCommands) {
        if (args.first() == QLatin1String(c.name)) {
            ByteOutput bytes(1);
            CliContext ctx{args.mid(1), out, err, bytes};
            return c.run(ctx);
        }
    }
    err << "pramo-cli: unknown command \"" << escapeControls(args.first()) << "\" (see pramo-cli --help)\n";
    return 64;
}
