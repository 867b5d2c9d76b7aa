/*
 * Describes the pramo-cli command line as data: its commands with their arguments, options and
 * exit statuses, then the environment, files and examples of the program as a whole. Nothing here
 * parses arguments or prints. A caller gets the one shared description from pramoCliUsage and
 * hands it on, for example to manualPage, which walks the lists in the order they have here. The
 * order of the entries is thus the order a reader sees, and a changed behaviour of a command has
 * to be followed by a change of its texts here.
 */
#include "usage/program_usage.h"

namespace {

// The entry for status 64, shared by the exit status list of each command and by that of the whole
// program, so that a changed wording reaches them all. It stands last in each list, which keeps
// the statuses ascending: 0, 1, 2, 64, or 0, 2, 64 for list. The status is text, not a number,
// because it is printed as the term of an item. The two literals are joined by the compiler, so
// the space that ends the first one is needed to keep the sentences apart.
constexpr UsageItem kUsageError{
    "64", "The command line is wrong: an unknown command or option, or an argument missing or left over. "
          "The reason and the usage go to standard error."};

} // namespace

// The spelling of arguments and option terms decides their look in manualPage: a word with
// capitals and no small letters is taken as a value and set italic, other words bold. "FOLDER
// [--tree-file NAME]" gives italic FOLDER and NAME and a bold --tree-file, while "html|markdown"
// has no spaces and so is one bold word, bar included. A new placeholder must therefore be all
// capitals. Operands name the positional arguments in order, with FORM for the choice of format;
// manualPage reads neither them nor the summaries, so a change to those leaves the page as it is.
const ProgramUsage &pramoCliUsage()
{
    // Built on the first call, and only once even if threads race for it. The designated
    // initializers must follow the order in which the fields are declared, or the code does not
    // compile. In a description a comma between literals starts a new paragraph, while literals
    // without one are joined, so a lost comma silently merges two paragraphs. The synopsis holds
    // only the forms without a particular command: manualPage makes a line for each command from
    // its name and arguments and puts the program name before every line, so neither belongs in
    // these strings.
    static const ProgramUsage usage{
        .name = "pramo-cli",
        .purpose = "read Pramo# collections, node data files and the collection list; export and import collections",
        .synopsis = {"COMMAND --help", "--help | --version"},
        .description =
            {"Reads Pramo# collections, their node data files and the collection list with the program's own "
             "readers, for scripts. Output is UTF-8 with LF line ends. Every message on standard error is in "
             "English and starts with the program and the command (\"pramo-cli tree: \"); control characters of "
             "names and reasons in it are shown as \\xNN, so that no escape sequence of a file reaches the "
             "terminal."},
        .options = {{"--help, -h", "Shows this text. After a command, shows that command's own."},
                    {"--version", "Shows the version."}},
        .operands = {"COMMAND"},
        .commands =
            {
                {
                    .name = "tree",
                    .arguments = "FOLDER [--tree-file NAME]",
                    .summary = "Prints the tree of a collection.",
                    .description =
                        {"Prints the tree of the collection in FOLDER, one node a line: two spaces per level, the "
                         "caption, and a tab and the data reference when the node carries data. Any depth is "
                         "printed, also one the program does not open. The lines are printed from the tree file's "
                         "own bytes; a line that is not UTF-8 is printed as the program shows it."},
                    .options = {{"--tree-file NAME", "Reads the tree file NAME in FOLDER instead of SpisTree.txt."}},
                    .operands = {"FOLDER"},
                    .exitStatus =
                        {{"0", "The tree was read whole."},
                         {"1", "The tree file was not read whole: a line is malformed or not UTF-8 (the tree "
                               "before it is printed, and the line is named on standard error as \"line N: "
                               "...\"), or the file can't be read."},
                         {"2", "FOLDER is not a collection: it has no Res folder, or no tree file."},
                         kUsageError},
                },
                {
                    .name = "text",
                    .arguments = "FILE",
                    .summary = "Prints the text of a node data file.",
                    .description =
                        {"Prints the text of a node data file, chosen by the first two letters of its name: MS "
                         "plain text (the lines after the format line), MR formatted text (its plain text; any .rtf "
                         "file too), IM pictures (one line a picture: WIDTHxHEIGHT, then a tab and its text when it "
                         "has one).",
                         "Only a regular file is read, and only one no larger than a node's data may be: 512 MiB of "
                         "text, 1 GiB of pictures. A FILE whose name starts with \"-\" is given after \"--\"."},
                    .options = {},
                    .operands = {"FILE"},
                    .exitStatus =
                        {{"0", "The file was read whole."},
                         {"1", "The file is damaged: what was read is printed, the reason goes to standard error."},
                         {"2", "The file can't be read, is not a regular file (a FIFO, a device), is larger than "
                               "a node's data may be, or its name starts with none of MS, MR and IM."},
                         kUsageError},
                },
                {
                    .name = "list",
                    .arguments = "[--groups] [--list-file PATH]",
                    .summary = "Prints the collection list.",
                    .description =
                        {"Prints the collection list, one entry a line in file order: the group, a tab, the name, a "
                         "tab and the folder. Empty lines of the file are left out.",
                         "The list file is SpisS.txt in the program folder, found as the program finds it (see "
                         "ENVIRONMENT). It is never created."},
                    .options = {{"--groups", "Prints the group names instead, each once, in order of first "
                                             "appearance."},
                                {"--list-file PATH", "Reads PATH instead of the program folder's SpisS.txt."}},
                    .operands = {},
                    .exitStatus = {{"0", "The list file was read."},
                                   {"2", "The list file can't be read (a missing one too): the file error goes "
                                         "to standard error."},
                                   kUsageError},
                },
                {
                    .name = "search",
                    .arguments = "[--titles] [--data] [-i] [-j N] [--] TEXT FOLDER...",
                    .summary = "Finds a text in collections.",
                    .description =
                        {"Finds TEXT in collections as the program's search window does: exactly, case-sensitive, "
                         "unless -i is given. "
                         "A FOLDER is a collection (it has Res or SpisTree.txt) or a folder whose subfolders are "
                         "collections; a collection is named by its folder's own name.",
                         "Prints one line a hit: the collection, a tab, the first matching line of a data file (MS, "
                         "MR; never an image) or the node title, a tab, and the data file or the collection folder. "
                         "Title hits come first, in the order of the collections and in tree order, then data "
                         "hits, in the order of the collections and of the file names compared without case. "
                         "Control characters are shown as \\xNN.",
                         "What is not searched whole is said on standard error, one line each: a Res folder that "
                         "can't be listed, a data file that can't be read or is larger than a node's data may be, "
                         "a tree file that can't be read or was read only in part.",
                         "Options may come anywhere; after \"--\" every argument is TEXT or a FOLDER."},
                    .options = {{"--data", "Searches the data files (the default)."},
                                {"--titles", "Searches the node titles; with --data, both."},
                                {"-i", "Ignores case as the search window does by default: Latin and Cyrillic "
                                       "capitals match their small letters, and the Cyrillic yo matches ie."},
                                {"-j N", "Reads on N threads (default: one per core)."}},
                    .operands = {"TEXT", "FOLDER..."},
                    .exitStatus = {{"0", "Something was found."},
                                   {"1", "Nothing was found, whatever was not searched."},
                                   {"2", "A FOLDER is missing or holds no collection (the reason on standard "
                                         "error)."},
                                   kUsageError},
                },
                {
                    .name = "conflicts",
                    .arguments = "[--] FOLDER...",
                    .summary = "Lists the conflict copies in collections.",
                    .description =
                        {"Lists the copies that a sync tool (NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT) or the "
                         "program (NAME.pramo-conflict-YYYYMMDD-HHMMSS.EXT) kept beside a file of a collection "
                         "when two versions of it met. A FOLDER is a collection or a folder whose subfolders are "
                         "collections, as for search.",
                         "Prints one line a copy: the collection, a tab, the title of the node whose data file it "
                         "is a copy of (empty for a copy of the tree file), a tab, the file, a tab, the copy (both "
                         "relative to the collection folder), a tab, the date of the copy (YYYY-MM-DD HH:MM:SS, "
                         "as its name gives it), a tab and the machine that made it (empty for the program's own "
                         "copies). Control characters are shown as \\xNN."},
                    .options = {},
                    .operands = {"FOLDER..."},
                    .exitStatus = {{"0", "Some conflict copy was found."},
                                   {"1", "None was found."},
                                   {"2", "A FOLDER is missing or holds no collection (the reason on standard "
                                         "error)."},
                                   kUsageError},
                },
                {
                    .name = "export",
                    .arguments = "[--tree-file NAME] html|markdown FOLDER OUTDIR",
                    .summary = "Writes a collection out as HTML pages or Markdown notes.",
                    .description =
                        {"Writes the collection in FOLDER out to OUTDIR, which must be missing or empty; nothing is "
                         "written outside it, and file names are made from the captions so that any file system "
                         "takes them (a name that repeats gets a number).",
                         "html: index.html with the tree as nested lists of links, and in nodes/ one page per node "
                         "with the tree beside it, its text with its fonts, sizes, colours and styles, and its "
                         "pictures as PNG with their texts as captions. Any browser opens it without a server.",
                         "markdown: a folder per section and per node with children, a CommonMark .md per node "
                         "(bold, italic, strike-out and line breaks kept; colours, faces and sizes left out), its "
                         "pictures as PNG beside it, and the order, captions and kinds of the nodes in "
                         ".pramo-order at the top, from which import markdown gives the tree back.",
                         "What could not be carried over whole (a data file missing or damaged) is said on "
                         "standard error, one line each."},
                    .options = {{"--tree-file NAME", "Reads the tree file NAME in FOLDER instead of SpisTree.txt."}},
                    .operands = {"FORM", "FOLDER", "OUTDIR"},
                    .exitStatus = {{"0", "Everything was written."},
                                   {"1", "Everything was written, and what was not carried over whole was said."},
                                   {"2", "Nothing or not all was written: FOLDER is no collection, OUTDIR is not "
                                         "empty, or a file can't be written (the reason on standard error)."},
                                   kUsageError},
                },
                {
                    .name = "import",
                    .arguments = "[--add-to-list] markdown|cherrytree SOURCE NEWFOLDER",
                    .summary = "Makes a new collection from another notebook.",
                    .description =
                        {"Makes a new collection in NEWFOLDER, which must not exist, with the program's own "
                         "writers; SOURCE is only read.",
                         "markdown: SOURCE is a folder; its folders become sections and subsections, its .md and "
                         ".txt files nodes (Markdown, read as CommonMark, as formatted text; text as plain text), "
                         "and the pictures a note shows, where they lie inside SOURCE, an image node after it. "
                         "Notes at the top go into a section named after SOURCE.",
                         "cherrytree: SOURCE is a CherryTree document, .ctd (XML) or .ctb (SQLite). Rich text comes "
                         "in as formatted text with its bold, italic, underline, strike-out, colour and size; plain "
                         "and code nodes as plain text; pictures as an image node after the text. A node with a "
                         "text and children, and a top node with a text, gets its text as a first child named "
                         "after it. Tables, code boxes and links are kept as text. A password-protected document "
                         "is refused.",
                         "What could not be carried over whole is said on standard error, one line each."},
                    .options = {{"--add-to-list", "Adds the new collection to the collection list, as the "
                                                  "program's import does."}},
                    .operands = {"FORM", "SOURCE", "NEWFOLDER"},
                    .exitStatus = {{"0", "The collection was made with everything."},
                                   {"1", "The collection was made, and what was not carried over whole was said."},
                                   {"2", "No collection was made: NEWFOLDER exists, SOURCE can't be read, is "
                                         "protected or is not what the form reads (the reason on standard error)."},
                                   kUsageError},
                },
            },
        .exitStatus =
            {{"0", "The command did what it was asked; search or conflicts found something."},
             {"1", "A file was damaged (what could be read is printed), or search or conflicts found nothing."},
             {"2", "A file or folder can't be read, or is not what the command reads."},
             kUsageError},
        .environment =
            {{"PRAMO_HOME",
              "The program folder, where list finds SpisS.txt. Without it: the folder of pramo-cli when it holds "
              "Sett or SpisS.txt (a portable copy), otherwise the per-user data folder, ~/.local/share/pramo."}},
        .files = {{"FOLDER/SpisTree.txt", "The tree file of a collection."},
                  {"FOLDER/Res/", "The node data files of a collection: MS plain text, MR formatted text (RTF), "
                                  "IM pictures."},
                  {"~/.local/share/pramo/SpisS.txt", "The collection list."}},
        .examples = {{"pramo-cli tree ~/Notes/Home", "The tree of a collection."},
                     {"pramo-cli text ~/Notes/Home/Res/MSab12", "The text of one node."},
                     {"pramo-cli list --groups", "The groups of the collection list."},
                     {"pramo-cli search --titles --data milk ~/Notes",
                      "Node titles and data files that hold \"milk\" in every collection under ~/Notes."},
                     {"pramo-cli conflicts ~/Notes", "The conflict copies of every collection under ~/Notes."},
                     {"pramo-cli export html ~/Notes/Home ~/Home-pages", "The collection as pages for a browser."},
                     {"pramo-cli import --add-to-list cherrytree notes.ctb ~/Notes/Notes",
                      "A CherryTree document as a new, listed collection."}},
        .seeAlso = {"pramo(1)"},
    };
    // Each call returns this same object, so a caller may keep the reference, or one to a command
    // inside it, while the program runs. It should not be used from destructors of other static
    // objects that may run after this one is gone. The const reference also avoids copying the
    // nested lists.
    return usage;
}
