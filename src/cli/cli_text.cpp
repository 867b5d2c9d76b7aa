#include "cli/cli_commands.h"

int RunTextCommand(CliContext &ctx)
{
    ctx.err << "pramo-cli text: not built yet\n";
    return 3;
}
