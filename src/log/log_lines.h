// Reading an install log in place: the header lines from the front, the action lines from the back.
// Every line ends with a line feed; a carriage return before it stays part of the line.
#pragma once

// The line at *cursor, cut at its line feed; *cursor moves past it. Null, with *cursor null, when no
// line feed is left (a null *cursor stays null), so a text that stops mid-line yields nothing more.
char* CutLogLine(char** cursor);

// The last whole line of body before *end, cut at its line feed; *end moves to its start. Start with
// *end null (the end of body). Text after the last line feed is no line. Null when no line is left.
char* TakeLastLogLine(char* body, char** end);
