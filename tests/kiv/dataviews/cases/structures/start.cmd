go add()
eval n1
eval *n2.next
