/*
 * Supplies the description of the pramo window program and the version string. pramoUsage has the
 * same form as the description of pramo-cli, so the same code can turn either into a manual page.
 * programVersion is not tied to one program: manualPage puts it into the title line of whichever
 * page it makes.
 */
#include "usage/program_usage.h"

#ifndef PRAMO_VERSION
#error "The build names the version"
#endif

// The macro must expand to a quoted string literal; a bare number would not convert. The view
// stays valid for the whole run because a literal is never freed.
std::string_view programVersion() { return PRAMO_VERSION; }

// The command list is empty, so manualPage leaves out the COMMANDS section and takes the synopsis
// from the two lines given here. Status 64 has its own wording, since this program knows no
// commands.
const ProgramUsage &pramoUsage()
{
    // Built once, on the first call. The synopsis omits the program name, which manualPage adds:
    // "[--] [FOLDER]" comes out as pramo [--] [FOLDER], with -- bold, FOLDER italic and the
    // brackets plain.
    static const ProgramUsage usage{
        .name = "pramo",
        .purpose = "tree-structured notebooks on the local disk",
        .synopsis = {"[--] [FOLDER]", "--help | --version"},
        .description =
            {"Pramo# keeps notes as a tree of sections and nodes holding plain text, formatted text or pictures. "
             "Every collection is a folder on the local disk with a tree file (SpisTree.txt) and a Res folder of "
             "node data files. The window is Russian unless another language is chosen in its settings.",
             "With FOLDER, the collection in that folder is opened at once. Without it the window shows the "
             "collection list, and on the very first start a copy of the example notebook.",
             "One program runs per user. A second start brings the running window to the front and ends with "
             "status 0; with FOLDER it asks the running window to open that collection.",
             "The toolkit's own options, such as -platform, -style or -qwindowgeometry, are taken as Qt documents "
             "them."},
        .options = {{"--help, -h", "Shows this text and ends."},
                    {"--version", "Shows the version and ends."},
                    {"--", "Ends the options: the next argument is FOLDER even when it starts with \"-\"."}},
        .operands = {"FOLDER"},
        .commands = {},
        .exitStatus =
            {{"0", "The window was closed, or the running program was asked to come forward."},
             {"1", "FOLDER is not a collection: it has no Res folder or no SpisTree.txt (said on standard error)."},
             {"64", "The command line is wrong: an unknown option, or more than one FOLDER."}},
        .environment =
            {{"PRAMO_HOME",
              "The program folder: the settings (Sett), the collection list (SpisS.txt) and the default folder of "
              "new collections (DataA). Without it: the folder of the program when it holds Sett or SpisS.txt (a "
              "portable copy), otherwise the per-user data folder, ~/.local/share/pramo."},
             {"XDG_RUNTIME_DIR",
              "The user's private runtime folder, where the running program listens for a second start. Without "
              "a private one, nothing keeps a second program from running."}},
        .files = {{"~/.local/share/pramo/Sett", "The settings, written by the settings window."},
                  {"~/.local/share/pramo/SpisS.txt", "The collection list and its groups."},
                  {"/usr/share/pramo/", "The help documents, the language files and the example notebook (in "
                                        "share/pramo beside the program's bin folder)."}},
        .examples = {{"pramo ~/Notes/Home", "Opens the collection in ~/Notes/Home, in the running window if "
                                            "there is one."}},
        .seeAlso = {"pramo-cli(1)"},
    };
    // The object lives until static destruction, so the reference can be kept while the program
    // runs.
    return usage;
}
