#pragma once

// Makes the toolkit ask this program, before its own classes, what a screen reader sees of an
// image button and of a window built on a plain widget; once is enough.
void installAccessibleFactory();
