#pragma once
// What the report library offers the rest of the plug-in, registered when it loads: the browse
// lists' listing print, the print of the accounting inconsistencies, and the preview window as
// the screen device of every report.

void RegistraRelatorios();
