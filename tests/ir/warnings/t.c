/* Level-5 warnings of implicitly typed declarations. */
x6;
struct q { m; };
struct q v;
