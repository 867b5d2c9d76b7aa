#include "cli/cli_commands.h"

int RunTreeCommand(CliContext &ctx)
{
    ctx.err << "pramo-cli tree: not built yet\n";
    return 3;
}
