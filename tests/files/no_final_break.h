/* legacy.h */
extern int getline(char s[], int lim);
  int copy(char to[], char from[]);