/* Shows __FILE__ and __LINE__ two include levels below t.c. */
nested __FILE__ __LINE__
