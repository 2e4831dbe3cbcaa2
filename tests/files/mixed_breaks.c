#include <stdio.h>

static int
count_words(const char *text,
            int length)
{
	return 0;
}
